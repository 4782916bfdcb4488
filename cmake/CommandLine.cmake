# tavik_cli: the command-line conventions every program of the project follows (--help, --version,
# status 2 and one line for a usage error: tools/cli/CommandLine.h, on CLI11), with the project's
# version for --version. Programs link it in place of CLI11.
add_library(tavik_cli INTERFACE)
target_include_directories(tavik_cli INTERFACE "${PROJECT_SOURCE_DIR}/tools")
target_link_libraries(tavik_cli INTERFACE CLI11::CLI11)
target_compile_definitions(tavik_cli INTERFACE TAVIK_VERSION="${PROJECT_VERSION}")
