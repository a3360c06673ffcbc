# What the Windows cross build takes from the build machine: nlohmann-json is
# headers only, so the host's copy serves; it is exposed through a folder of
# its own so that no other host header reaches the cross compiler.
find_path(ZUVO_HOST_NLOHMANN nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(_inc ${PROJECT_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${_inc})
if(NOT EXISTS ${_inc}/nlohmann)
  file(CREATE_LINK ${ZUVO_HOST_NLOHMANN}/nlohmann ${_inc}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_inc})

# Wide-character Windows API throughout; nothing of the A functions.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
enable_language(RC)

# The payload packer runs on the build machine: the one of a host build of
# this tree (scripts/build-windows makes it in build/ first).
set(ZUVO_HOST_TOOLS ${PROJECT_SOURCE_DIR}/build CACHE PATH "host build folder holding zuvo-pack")
set(ZUVO_HOST_PACK ${ZUVO_HOST_TOOLS}/zuvo-pack)

# Packs NAME=FILE (zlib at the best level) and NAME=raw:FILE entries into
# RCDATA resources of target, named NAME in capitals.
function(zuvo_packed_resources target)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources.rc)
  set(files)
  foreach(entry ${ARGN})
    string(REGEX REPLACE "^[^=]*=(raw:)?" "" file ${entry})
    list(APPEND files ${file})
  endforeach()
  add_custom_command(
    OUTPUT ${rc}
    COMMAND ${ZUVO_HOST_PACK} ${rc} ${ARGN}
    DEPENDS ${ZUVO_HOST_PACK} ${files}
    COMMENT "Packing the resources of ${target}")
  target_sources(${target} PRIVATE ${rc})
endfunction()
