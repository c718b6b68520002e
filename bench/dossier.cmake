# The insurance dossier's peak memory at 1,000 items with 3,000 photos against 100 with 300.
inv_bench(dossier_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/dossier_bench.cpp LIBS inv_dossier)
