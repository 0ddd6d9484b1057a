# Shared build settings and helpers: warnings, sanitizers, one static library per engine module.

function(dvk_find_dependencies)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
    pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET GLOBAL SDL2_mixer)
    pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET GLOBAL SDL2_ttf)
    pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET GLOBAL epoxy)
    pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET GLOBAL tinyxml)
    pkg_check_modules(X11 IMPORTED_TARGET GLOBAL x11)
    find_package(Threads REQUIRED)
    find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
    find_library(STB_LIBRARY stb REQUIRED)
    add_library(dvk_stb INTERFACE)
    target_include_directories(dvk_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
    target_link_libraries(dvk_stb INTERFACE ${STB_LIBRARY})
    find_path(TINYGLTF_INCLUDE_DIR tiny_gltf.h REQUIRED)
    add_library(dvk_tinygltf INTERFACE)
    target_include_directories(dvk_tinygltf SYSTEM INTERFACE ${TINYGLTF_INCLUDE_DIR})
endfunction()

add_library(dvk_options INTERFACE)
target_compile_options(dvk_options INTERFACE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
                                           -Wno-missing-field-initializers)
# The sanitizer build is the test build: a warning fails it, whatever an older build folder has cached.
if(DVK_WERROR OR DVK_SANITIZE)
    target_compile_options(dvk_options INTERFACE -Werror)
endif()
if(DVK_SANITIZE)
    target_compile_options(dvk_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
    target_link_options(dvk_options INTERFACE -fsanitize=address,undefined)
endif()

# A library whose folder has no source yet still builds (from an empty generated file).
function(dvk_nonempty_sources var name)
    if(NOT ${var})
        set(empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
        file(WRITE ${empty} "// ${name} has no sources yet.\n")
        set(${var} ${empty} PARENT_SCOPE)
    endif()
endfunction()

# dvk_module(NAME [DEPS ...]): a static library from engine/NAME (include/ public, src/ private).
function(dvk_module name)
    cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
    dvk_nonempty_sources(sources ${name})
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                       PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC dvk_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# dvk_test(NAME DIR LIBS...): one GoogleTest program from every .cpp below tests/DIR.
function(dvk_test name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE dvk_test_main dvk_test_support ${ARGN} GTest::gtest GTest::gmock)
    # Listing a large test binary under a sanitizer on a busy machine can take longer than the 5 s default.
    # Each test carries its program's name as a label: `ctest -L test_game`, `ctest -LE test_e2e`.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTIES LABELS ${name})
endfunction()
