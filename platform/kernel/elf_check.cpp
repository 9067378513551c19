// The checks of a host shared object that the loader does not make itself.
#include "kernel/elf_check.h"

#include <elf.h>
#include <string.h>

namespace {

#if defined(__x86_64__)
constexpr uint16_t kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr uint16_t kMachine = EM_386;
#else
constexpr uint16_t kMachine = EM_NONE;  // unknown: the loader decides
#endif

bool Within(uint64_t offset, uint64_t count, size_t size) { return offset <= size && count <= size - offset; }

}  // namespace

bool IsLoadableSharedObject(const uint8_t* bytes, size_t size) {
    if (size < sizeof(Elf64_Ehdr) || memcmp(bytes, ELFMAG, SELFMAG) != 0) return false;
    if (bytes[EI_CLASS] != ELFCLASS64 || bytes[EI_DATA] != ELFDATA2LSB) return false;
    Elf64_Ehdr header;
    memcpy(&header, bytes, sizeof header);
    if (header.e_type != ET_DYN) return false;
    if (kMachine != EM_NONE && header.e_machine != kMachine) return false;
    if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0) return false;
    if (!Within(header.e_phoff, uint64_t(header.e_phnum) * sizeof(Elf64_Phdr), size)) return false;
    if (header.e_shnum && !Within(header.e_shoff, uint64_t(header.e_shnum) * header.e_shentsize, size)) return false;
    for (uint16_t i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        memcpy(&segment, bytes + header.e_phoff + i * sizeof(Elf64_Phdr), sizeof segment);
        if (segment.p_filesz > segment.p_memsz && segment.p_type == PT_LOAD) return false;
        if (!Within(segment.p_offset, segment.p_filesz, size)) return false;
    }
    return true;
}
