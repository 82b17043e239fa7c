#include "Analysis/LibraryLoading.h"

#include <filesystem>
#include <system_error>

void* openProgramModule(const char* fileName) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return nullptr;
    }
    const std::filesystem::path folder = program.parent_path();
    for (const std::filesystem::path& candidate :
         {folder / fileName, folder / VISTROLA_INSTALLED_MODULES_FROM_BINDIR / fileName}) {
        if (void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            return module;
        }
    }
    return nullptr;
}
