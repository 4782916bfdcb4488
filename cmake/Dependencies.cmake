# Every library the project uses, found once for all folders.
find_package(nlohmann_json 3.11 CONFIG REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(spdlog 1.10 CONFIG REQUIRED)
find_package(fmt 9 CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(GTest CONFIG REQUIRED)
find_package(Threads REQUIRED)
if(TAVIK_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(LZ4 REQUIRED IMPORTED_TARGET liblz4)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)

# Recast/Detour ships neither a CMake config nor a pkg-config file.
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(${lib}_LIBRARY NAMES ${lib} REQUIRED)
  if(NOT TARGET recast::${lib})
    add_library(recast::${lib} UNKNOWN IMPORTED)
    set_target_properties(recast::${lib} PROPERTIES
      IMPORTED_LOCATION "${${lib}_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
  endif()
endforeach()
set_property(TARGET recast::DetourCrowd APPEND PROPERTY INTERFACE_LINK_LIBRARIES recast::Detour)
