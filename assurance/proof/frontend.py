# SPDX-License-Identifier: MIT
"""The front end's IR made readable without letting a pass use undefined
behaviour: inlining, then promotion of locals to registers (SROA).

Promotion alone would hide a read of a local never written: it turns the
read into undef, and folds a phi of a value and undef into the value
(PromoteMemToReg). So before it, each local is filled from
@__proof_uninit, an external global of unknown, undefined bytes, when it
is allocated and again when its lifetime starts: the read becomes a load
of that global, which no pass can fold, and which the reader takes as
wholly undefined (run.py)."""

from __future__ import annotations

import re

from .ir import Stream, parse_module, size_of, tokens

UNINIT = '@__proof_uninit'
UNINIT_BYTES = 1 << 16
MEMCPY = '@llvm.memcpy.p0i8.p0i8.i64'
ALLOCA = re.compile(r'^(\s+)(%[-\w.$]+) = alloca (.+?)(, align \d+)?$')
LIFETIME = re.compile(r'^(\s+)call void @llvm\.lifetime\.start\.p0i8\(i64 (\d+), i8\* (?:nonnull )?(%[-\w.$]+)\)')


def fill(indent: str, pointer: str, size: int) -> str:
    source = f'getelementptr inbounds ([{UNINIT_BYTES} x i8], [{UNINIT_BYTES} x i8]* {UNINIT}, i64 0, i64 0)'
    return f'{indent}call void {MEMCPY}(i8* {pointer}, i8* {source}, i64 {size}, i1 false)'


def mark_uninitialised(text: str) -> str:
    """`text` with each local filled from @__proof_uninit where it starts."""
    m = parse_module(text)
    out, count = [], 0
    for line in text.split('\n'):
        out.append(line)
        alloca = ALLOCA.match(line)
        if alloca:
            indent, name, ty_text, _ = alloca.groups()
            s = Stream(tokens(ty_text), line)
            size = size_of(s.type(), m)
            if not s.done():
                continue  # an array of locals: left as it is, read as memory
            count += 1
            out.append(f'{indent}%proof.uninit.{count} = bitcast {ty_text}* {name} to i8*')
            out.append(fill(indent, f'%proof.uninit.{count}', size))
        lifetime = LIFETIME.match(line)
        if lifetime:
            indent, length, pointer = lifetime.groups()
            out.append(fill(indent, pointer, int(length)))
    text = '\n'.join(out)
    declarations = [f'{UNINIT} = external global [{UNINIT_BYTES} x i8], align 1']
    if f'declare void {MEMCPY}(' not in text:
        declarations.append(f'declare void {MEMCPY}(i8* noalias nocapture writeonly, i8* noalias nocapture readonly, i64, i1 immarg)')
    return text + '\n' + '\n'.join(declarations) + '\n'
