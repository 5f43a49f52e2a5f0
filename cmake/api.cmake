# SPDX-License-Identifier: MIT
# The registry of the headers' public API (registry/api.json), for what is
# made from it when CMake configures: the module's export list, and the
# program that uses every row, which the strict-warnings and module tests
# compile. An edit configures again. The rows hold C++ (with ';'), so they
# are read one by one, never as CMake lists.
set(bitmax_api_json "${CMAKE_CURRENT_LIST_DIR}/../registry/api.json")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${bitmax_api_json}")

# The value of __cplusplus from each standard on.
set(bitmax_cplusplus_17 201703L)
set(bitmax_cplusplus_20 202002L)

# bitmax_api_names(VAR): every public name, header after header.
function(bitmax_api_names var)
    file(READ "${bitmax_api_json}" json)
    set(names "")
    string(JSON headers LENGTH "${json}" headers)
    math(EXPR last_header "${headers} - 1")
    foreach(h RANGE ${last_header})
        string(JSON entries LENGTH "${json}" headers ${h} entries)
        math(EXPR last "${entries} - 1")
        foreach(e RANGE ${last})
            string(JSON name GET "${json}" headers ${h} entries ${e} name)
            list(APPEND names ${name})
        endforeach()
    endforeach()
    set(${var} "${names}" PARENT_SCOPE)
endfunction()

# bitmax_api_module(OUTPUT TEMPLATE): the module's interface unit, TEMPLATE
# with @BITMAX_API_EXPORTS@ replaced by an export of each public name.
function(bitmax_api_module output template)
    bitmax_api_names(names)
    set(BITMAX_API_EXPORTS "")
    foreach(name IN LISTS names)
        string(APPEND BITMAX_API_EXPORTS "export using ::${name};\n")
    endforeach()
    configure_file("${template}" "${output}" @ONLY)
endfunction()

# bitmax_api_uses(OUTPUT IMPORT): a program that takes each row's use, each
# in a function of its own, the C++20 header's only from C++20 on. It
# includes the headers, or with IMPORT true imports the module. Compiled
# by the tests, never run.
function(bitmax_api_uses output import)
    file(READ "${bitmax_api_json}" json)
    set(top "// Written from registry/api.json by cmake/api.cmake: every row's use.\n")
    if(import)
        string(APPEND top "import bitdemo_maxpow;\n")
    endif()
    set(body "")
    set(calls "")
    string(JSON headers LENGTH "${json}" headers)
    math(EXPR last_header "${headers} - 1")
    foreach(h RANGE ${last_header})
        string(JSON file GET "${json}" headers ${h} file)
        string(JSON standard GET "${json}" headers ${h} standard)
        set(guard "#if __cplusplus >= ${bitmax_cplusplus_${standard}}\n")
        string(APPEND top "${guard}")
        if(NOT import)
            string(APPEND top "#include <${file}>\n")
        endif()
        string(JSON includes LENGTH "${json}" headers ${h} includes)
        math(EXPR last "${includes} - 1")
        foreach(i RANGE ${last})
            string(JSON include GET "${json}" headers ${h} includes ${i})
            string(APPEND top "#include ${include}\n")
        endforeach()
        string(APPEND top "#endif\n")
        string(APPEND body "${guard}")
        string(APPEND calls "${guard}")
        string(JSON entries LENGTH "${json}" headers ${h} entries)
        math(EXPR last "${entries} - 1")
        foreach(e RANGE ${last})
            string(JSON name GET "${json}" headers ${h} entries ${e} name)
            string(JSON kind GET "${json}" headers ${h} entries ${e} kind)
            # An enum's use switches over its values, @CASES@: a value with
            # no row is a switch that misses it, which the warnings refuse.
            set(cases "")
            if(kind STREQUAL "enum")
                string(JSON members LENGTH "${json}" headers ${h} entries ${e} members)
                math(EXPR last_member "${members} - 1")
                foreach(m RANGE ${last_member})
                    string(JSON member GET "${json}" headers ${h} entries ${e} members ${m} name)
                    string(APPEND cases "case ${name}::${member}:\n")
                endforeach()
            endif()
            string(APPEND body "void use_${name}()\n{\n")
            string(JSON lines LENGTH "${json}" headers ${h} entries ${e} use)
            math(EXPR last_line "${lines} - 1")
            foreach(l RANGE ${last_line})
                string(JSON line GET "${json}" headers ${h} entries ${e} use ${l})
                string(REPLACE "@CASES@" "${cases}" line "${line}")
                string(APPEND body "${line}\n")
            endforeach()
            string(APPEND body "}\n")
            string(APPEND calls "use_${name}();\n")
        endforeach()
        string(APPEND body "#endif\n")
        string(APPEND calls "#endif\n")
    endforeach()
    file(CONFIGURE OUTPUT "${output}" CONTENT "${top}\nnamespace {\n\n${body}\n}  // namespace\n\nint main()\n{\n${calls}return 0;\n}\n" @ONLY)
endfunction()

# bitmax_api_misuses(CALLBACK): for each misuse the rows imply, calls
# CALLBACK(NAME STD HEADER RIGHT WRONG DIAGNOSTIC): a function whose result is
# [[nodiscard]], called for nothing; a buffer lent at a fixed size, lent
# one shorter (std::array and C array) or one longer. RIGHT and WRONG are
# the statements of main's body used rightly and wrongly; the compiler's
# message must match DIAGNOSTIC.
function(bitmax_api_misuses callback)
    file(READ "${bitmax_api_json}" json)
    string(JSON headers LENGTH "${json}" headers)
    math(EXPR last_header "${headers} - 1")
    foreach(h RANGE ${last_header})
        string(JSON standard GET "${json}" headers ${h} standard)
        string(JSON file GET "${json}" headers ${h} file)
        string(JSON entries LENGTH "${json}" headers ${h} entries)
        math(EXPR last "${entries} - 1")
        foreach(e RANGE ${last})
            string(JSON name GET "${json}" headers ${h} entries ${e} name)
            string(JSON call ERROR_VARIABLE none GET "${json}" headers ${h} entries ${e} call)
            if(none)
                continue()
            endif()
            string(JSON signature GET "${json}" headers ${h} entries ${e} signature)
            string(JSON characters ERROR_VARIABLE unlent GET "${json}" headers ${h} entries ${e} lends characters)
            set(buffer "")
            if(NOT unlent)
                set(buffer "std::array<char, ${characters}> sir{};\n")
            endif()
            if(signature MATCHES "\\[\\[nodiscard\\]\\]")
                cmake_language(
                    CALL ${callback} ${name}.discarded c++${standard} ${file}
                    "${buffer}const auto rezultat = ${call};\nstatic_cast<void>(rezultat);" "${buffer}${call};"
                    "nodiscard"
                )
            endif()
            if(NOT unlent)
                math(EXPR shorter "${characters} - 1")
                math(EXPR longer "${characters} + 1")
                set(right "${buffer}static_cast<void>(${call});")
                set(diagnostic "span<char, ${characters}>")
                foreach(way IN ITEMS "short-array|std::array<char, ${shorter}> sir{};"
                                     "short-c-array|char sir[${shorter}] = {};"
                                     "long-array|std::array<char, ${longer}> sir{};")
                    string(FIND "${way}" "|" bar)
                    string(SUBSTRING "${way}" 0 ${bar} what)
                    math(EXPR bar "${bar} + 1")
                    string(SUBSTRING "${way}" ${bar} -1 wrong)
                    cmake_language(
                        CALL ${callback} ${name}.${what} c++${standard} ${file} "${right}"
                        "${wrong}\nstatic_cast<void>(${call});" "${diagnostic}"
                    )
                endforeach()
            endif()
        endforeach()
    endforeach()
endfunction()
