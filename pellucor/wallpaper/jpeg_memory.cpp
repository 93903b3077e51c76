// The JPEG library's memory comes from the process heap of the program. Defining every
// routine of the library's memory back end here keeps its own from being linked.
#include <windows.h>

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

struct backing_store_struct;

extern "C" {

void* jpeg_get_small(j_common_ptr, std::size_t size) { return HeapAlloc(GetProcessHeap(), 0, size); }

void jpeg_free_small(j_common_ptr, void* object, std::size_t) {
    if (object != nullptr) HeapFree(GetProcessHeap(), 0, object);
}

void* jpeg_get_large(j_common_ptr, std::size_t size) { return HeapAlloc(GetProcessHeap(), 0, size); }

void jpeg_free_large(j_common_ptr, void* object, std::size_t) {
    if (object != nullptr) HeapFree(GetProcessHeap(), 0, object);
}

std::size_t jpeg_mem_available(j_common_ptr cinfo, std::size_t, std::size_t maxNeeded, std::size_t allocated) {
    const long limit = cinfo->mem->max_memory_to_use;
    if (limit == 0) return maxNeeded;
    return static_cast<std::size_t>(limit) > allocated ? static_cast<std::size_t>(limit) - allocated : 0;
}

// No temporary files: the whole picture is kept in memory.
void jpeg_open_backing_store(j_common_ptr cinfo, backing_store_struct*, long) {
    ERREXIT(cinfo, JERR_NO_BACKING_STORE);
}

long jpeg_mem_init(j_common_ptr) { return 0; }

void jpeg_mem_term(j_common_ptr) {}

}  // extern "C"
