// Saved lists: a PtrList then a ByteArray, read from whatever bytes the fuzzer makes.
#include <cstdio>

#include "engine/binary_io.h"
#include "engine/growable_arrays.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f) return 0;
    FileReader reader(f);
    PtrList list;
    PtrListDefaultInit(&list);
    ByteArray bytes;
    ByteArrayInit(&bytes, 8);
    if (PtrListLoad(&list, reader)) ByteArrayLoad(&bytes, reader);
    PtrListFree(&list);
    ByteArrayFree(&bytes);
    std::fclose(f);
    return 0;
}
