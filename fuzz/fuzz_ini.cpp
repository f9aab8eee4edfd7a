// Parses arbitrary bytes as an INI file, reads keys, and writes a key into a copy on disk.
#include "platform/IniFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <unistd.h>

namespace {

// A name of letters and digits taken from the input (never empty).
std::string nameFrom(const uint8_t *&data, size_t &size)
{
    std::string name;
    while (size > 0 && name.size() < 8) {
        uint8_t c = *data++;
        --size;
        // The zero byte is consumed too, so an input can end a name early and start the next one
        // right after it.
        if (c == 0)
            break;
        // Modulo 62 maps each byte to a letter or digit: 62 gives 'a', 65 gives 'd'.
        name.push_back("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[c % 62]);
    }
    return name.empty() ? std::string("k") : name;
}

// Aborting is what makes libFuzzer report the input as a crash.
void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

std::string scratchPath()
{
    // The process id keeps fuzzers running in parallel off each other's file.
    static std::string path = [] {
        const char *base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(base) + "/fuzz_ini." + std::to_string(::getpid()) + ".ini";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Each call advances data and size, so the order fixes the input's layout; what is left
    // becomes the INI text.
    std::string section = nameFrom(data, size);
    std::string key = nameFrom(data, size);
    std::string value = nameFrom(data, size);
    std::string bytes(reinterpret_cast<const char *>(data), size);

    bv::IniDocument doc(bytes);
    auto names = doc.sectionNames();
    for (const std::string &name : names)
        (void)doc.find(name, key);
    (void)doc.find(section, key);

    // Setting a key changes that key only.
    bv::IniDocument edited(bytes);
    auto before = edited.find(section, "other");
    // Absence gets its own text, so a key that appears or vanishes through set() fails the
    // comparison as well.
    std::string otherBefore = before ? std::string(*before) : "<absent>";
    edited.set(section, key, value);
    auto after = edited.find(section, key);
    check(after && *after == value, "written value reads back");
    auto otherAfter = edited.find(section, "other");
    if (key != "other")
        check((otherAfter ? std::string(*otherAfter) : "<absent>") == otherBefore,
              "other key unchanged");
    // One more section is allowed for the case that set() had to add it.
    size_t sections = edited.sectionNames().size();
    check(sections == names.size() || sections == names.size() + 1, "section count");
    // The edited section is skipped under any ASCII casing, as its keys may have changed.
    for (const std::string &name : names)
        if (!(name.size() == section.size() &&
              strncasecmp(name.data(), section.data(), name.size()) == 0))
            check(doc.find(name, "x") == edited.find(name, "x"), "other sections unchanged");

    // A value with line breaks stays on its line.
    bv::IniDocument injected(bytes);
    // Written raw, this value would put "[c]" on a line of its own and raise the section count
    // above that of the plain edit.
    injected.set(section, key, "a\nb=1\r\n[c]");
    check(injected.sectionNames().size() == sections, "no injected section");

    // The same on disk through the cache.
    const std::string path = scratchPath();
    if (FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // Every input reuses the same path, so entries cached for the previous one must go first.
    bv::ini::clearCache();
    (void)bv::ini::readString(path, section, key, "");
    (void)bv::ini::readInt(path, section, key, 0);
    check(bv::ini::writeString(path, section, key, value), "write succeeds");
    // nameFrom gives at most 8 characters, so the cut at 255 leaves the value whole here.
    check(bv::ini::readString(path, section, key, "") == value.substr(0, 255), "disk read back");
    ::unlink(path.c_str());
    return 0;
}
