# The logic of the fuzz targets over their seeds and every input that once failed.
tardivox_add_test(test_fuzzreplay SOURCES test_fuzzreplay.cpp ${CMAKE_SOURCE_DIR}/fuzz/fuzztargets.cpp)
target_include_directories(test_fuzzreplay PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
target_compile_definitions(test_fuzzreplay PRIVATE TARDIVOX_FUZZ_DIR="${CMAKE_SOURCE_DIR}/fuzz")
