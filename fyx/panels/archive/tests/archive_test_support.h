// Shared by the archive panel tests and the benchmark: a panel on a folder,
// and ZIP archives of empty members made with the project's own writer.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "panel.h"
#include "win32_files.h"
#include "zip_writer.h"

namespace archivetest {

struct PanelDeleter {
    // Lets PanelPtr free its panel with PanelDestroy.
    void operator()(Panel* p) const { PanelDestroy(p); }
};
using PanelPtr = std::unique_ptr<Panel, PanelDeleter>;

// Sorts by name before the first read so listings come in a fixed order; answers an empty pointer
// when the panel cannot be created or its folder cannot be read.
inline PanelPtr OpenPanel(const std::wstring& path, int index = 0) {
    PanelPtr p(PanelCreate(index, path.c_str()));
    if (p) {
        p->settings.sortMode = SORT_NAME;
        if (PanelChangeDirectory(p.get(), path.c_str()) != 0) p.reset();
    }
    return p;
}

// Linear scan for the first exact, case-sensitive name match; -1 when there is none.
inline int Position(const Panel* p, const wchar_t* name) {
    for (int i = 0; i < p->total; i++)
        if (wcscmp(p->view[i]->name, name) == 0) return i;
    return -1;
}

// Every member is empty unless its size is given.
class EmptyOpener : public fyxzip::SourceOpener {
public:
    // The member's source path is its size as decimal text, which atoi reads back; the one buffer
    // of 'x' bytes grows to the largest size asked, and each input reads its first size bytes.
    std::unique_ptr<fyxzip::InputFile> Open(const std::string& path) override {
        size_t size = (size_t)atoi(path.c_str());
        if (data_.size() < size) data_.resize(size, 'x');
        return std::unique_ptr<fyxzip::InputFile>(new fyxzip::MemoryInput(data_.data(), size));
    }

private:
    std::vector<uint8_t> data_;
};

struct Member {
    std::string name;  // UTF-8, '/' between parts, folders end with '/'
    uint64_t size;
    // 0 stands for (40 << 25) | (1 << 21) | (1 << 16): year 1980 + 40, month 1, day 1.
    uint32_t dosTime;  // 0: 1.1.2020
};

inline bool WriteZip(const std::wstring& path, const std::vector<Member>& members) {
    std::vector<fyxzip::NewItem> items;
    for (const Member& m : members) {
        fyxzip::NewItem item;
        item.name = m.name;
        // A name ending in '/' is a folder: it gets no source and attribute 0x10, the Windows
        // directory bit, where files get 0x20, the archive bit.
        bool folder = !m.name.empty() && m.name.back() == '/';
        if (!folder) item.sourcePath = std::to_string(m.size);
        item.size = m.size;
        item.dosTime = m.dosTime ? m.dosTime : (40u << 25) | (1u << 21) | (1u << 16);
        item.attributes = folder ? 0x10 : 0x20;
        items.push_back(item);
    }
    std::unique_ptr<fyxzipwin::Win32Output> out = fyxzipwin::Win32Output::Create(path, false);
    if (!out) return false;
    EmptyOpener opener;
    fyxzip::WriteProgress progress;
    fyxzip::WriteOptions options;
    // Level 0 stores members without compression.
    options.level = 0;
    fyxzip::Result r = fyxzip::WriteArchive(*out, NULL, fyxzip::BuildPlan(NULL, items, fyxzip::kAddAndReplace),
                                            items, opener, options, progress);
    // Succeeds only when the writer reports kOk and the output closes.
    return r == fyxzip::kOk && out->Close();
}

}  // namespace archivetest
