/*
 * Opens the program's own modules by paths built from the running executable's location, and lets
 * go of the memory pages holding a loaded library's code. The two functions are independent: the
 * second finds its library from an address, not from a handle.
 */
#include "Analysis/LibraryLoading.h"

#include <algorithm>
#include <filesystem>
#include <link.h>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>

void* openProgramModule(const char* fileName) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return nullptr;
    }
    const std::filesystem::path folder = program.parent_path();
    for (const std::filesystem::path& candidate :
         {folder / fileName, folder / VISTROLA_INSTALLED_MODULES_FROM_BINDIR / fileName}) {
        // The path contains a slash, so dlopen() does not search the library folders. `RTLD_NOW`
        // makes an unresolved function fail here, not in mid-work. The handle is the caller's to
        // keep.
        if (void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            return module;
        }
    }
    return nullptr;
}

void releaseLibraryCode(const void* address) {
    if (address == nullptr) {
        return;
    }
    dl_iterate_phdr(
        [](dl_phdr_info* object, size_t, void* wanted) {
            const auto at = reinterpret_cast<uintptr_t>(wanted);
            const auto holds = [&](const ElfW(Phdr) & segment) {
                const uintptr_t start = object->dlpi_addr + segment.p_vaddr;
                return segment.p_type == PT_LOAD && at >= start && at < start + segment.p_memsz;
            };
            // Returning 0 moves on to the next loaded object; the 1 below ends the search once the
            // right one is handled.
            if (std::none_of(object->dlpi_phdr, object->dlpi_phdr + object->dlpi_phnum, holds)) {
                return 0;
            }
            const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
            for (int i = 0; i < object->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = object->dlpi_phdr[i];
                // Code is mapped read-only from the file and never written: dropped pages read back
                // the same. Data the loader relocated would come back unrelocated, so only whole
                // pages of code go.
                if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0 ||
                    (segment.p_flags & PF_W) != 0) {
                    continue;
                }
                // Rounds inward to whole pages: with 4096-byte pages, 0x1100 to 0x3F00 becomes
                // 0x2000 to 0x3000. A segment within one page ends up with nothing to drop.
                const uintptr_t start = (object->dlpi_addr + segment.p_vaddr + page - 1) & ~(page - 1);
                const uintptr_t end = (object->dlpi_addr + segment.p_vaddr + segment.p_memsz) & ~(page - 1);
                if (end > start) {
                    madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
                }
            }
            return 1;
        },
        const_cast<void*>(address));
}
