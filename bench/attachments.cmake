# Listing, showing and adding attachments at 10,000 photos against 100.
inv_bench(attachments_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/attachments_bench.cpp LIBS inv_attachments)
