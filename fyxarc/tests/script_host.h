// The engines' host for in-process tests: answers questions from scripts,
// keeps what was asked and shown, and can confirm a cancel at a chosen
// safe point, as the window does while the worker waits there.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "arc_job.h"
#include "builtin_lines.h"
#include "testkit.h"

namespace arctest {

// Writes every built-in line into the language buffer, from 0 up to LANGUAGE_LINE_COUNT, so that
// engine texts equal what BuiltinLine returns.
inline void PublishEnglishLines() {
    for (unsigned id = 0; id < LANGUAGE_LINE_COUNT; ++id) FYXPLG_PutLineToLanguageBuffer(id, BuiltinLine(id));
}

// One question as the engine posed it: the kind, then the dialog's title and two texts; for
// four-button questions the title and the a and b texts.
struct Asked {
    std::wstring kind;  // "overwrite", "password", "volume", "4b"
    std::wstring title, text3, text4;
};

class ScriptHost : public fyxarc::ArcHost {
public:
    explicit ScriptHost(fyxarc::ArcJob* job) : job_(job) {}
    std::deque<int> overwrite;                      // answers in turn; empty: 4
    // Each answer is a result code and the text the host hands back; an empty queue cancels the
    // question.
    std::deque<std::pair<int, std::wstring>> passwords;
    std::deque<std::pair<int, std::wstring>> volumes;
    std::deque<int> fourButtons;
    // Every question in the order it came, whether or not a scripted answer was left.
    std::vector<Asked> asked;
    std::vector<std::wstring> errors;
    std::wstring title;
    int safePoints = 0;
    int cancelAt = -1;        // confirm a cancel at this safe point
    bool questionWhileCancel = false;

    int AskOverwrite(DialogData* d) override {
        asked.push_back({L"overwrite", d->text0, d->text3, d->text4});
        return Take(&overwrite, ASK_CANCEL);
    }
    // The question is recorded before the queue is checked, so a cancelled question still counts
    // in CountAsked.
    int AskPassword(DialogData* d, wchar_t text[260]) override {
        asked.push_back({L"password", d->text0, d->text3, d->text4});
        if (passwords.empty()) return ASK_CANCEL;
        auto p = passwords.front();
        passwords.pop_front();
        // At most 259 characters go into the engine's 260-character buffer; wcsncpy pads a shorter
        // answer with zeros.
        wcsncpy(text, p.second.c_str(), 259);
        return p.first;
    }
    int AskVolume(DialogData* d, wchar_t path[260]) override {
        asked.push_back({L"volume", d->text0, d->text3, d->text4});
        if (volumes.empty()) return ASK_CANCEL;
        auto v = volumes.front();
        volumes.pop_front();
        wcsncpy(path, v.second.c_str(), 259);
        return v.first;
    }
    int Ask4B(int, const wchar_t* t, const wchar_t*, const wchar_t*, const wchar_t* a, const wchar_t* b) override {
        asked.push_back({L"4b", t, a, b});
        return Take(&fourButtons, ASK_CANCEL);
    }
    void ShowError(const wchar_t* text) override { errors.push_back(text); }
    void Changed(unsigned) override {}
    void SetTitle(const wchar_t* text) override { title = text; }
    // Counts every safe point from 1; only the call whose count equals cancelAt sets the flags, so
    // the default of -1 never cancels and later calls do not cancel again.
    void SafePoint() override {
        if (++safePoints != cancelAt) return;
        job_->cancelRequested = 1;
        // The extra mark is set only while the ZIP unpack runs; ZIP jobs are cancelled through it
        // as well as through the flag.
        if (job_->zipUnpackRunning) job_->zipCancelMark = 1;
    }
    // Counts the recorded questions whose kind equals the given text.
    int CountAsked(const wchar_t* kind) const {
        int n = 0;
        for (const Asked& a : asked) n += a.kind == kind;
        return n;
    }

private:
    // Pops the next scripted answer, or gives the fallback once the queue is empty.
    static int Take(std::deque<int>* q, int fallback) {
        if (q->empty()) return fallback;
        int v = q->front();
        q->pop_front();
        return v;
    }
    fyxarc::ArcJob* job_;
};

inline PluginParams Request(int operation, int sourceKind, const std::wstring& sourceDir, const std::wstring& item,
                            const std::wstring& target) {
    // Zeroing the whole struct first leaves every field not set here at zero, and keeps a
    // terminator after text copied at its 259-character limit.
    PluginParams p;
    memset(&p, 0, sizeof p);
    p.operation = operation;
    p.sourceKind = sourceKind;
    p.mainWindow = 1;
    wcsncpy(p.sourceDir, sourceDir.c_str(), 259);
    wcsncpy(p.itemName, item.c_str(), 259);
    wcsncpy(p.targetDir, target.c_str(), 259);
    return p;
}

// The archive path is set after InitJob, from the source folder joined with the item name.
inline void StartJob(fyxarc::ArcJob* job, const PluginParams& p) {
    fyxarc::InitJob(job, p);
    fyxarc::SetText(job->archivePath, fyxarc::JoinArcPath(p.sourceDir, p.itemName));
}

// Every file under `dir` as "relative\name=content", folders as "relative\".
inline void Tree(const std::wstring& dir, const std::wstring& prefix, std::vector<std::wstring>* out) {
    for (const std::wstring& name : fyxtest::FolderNames(dir)) {
        std::wstring path = fyxtest::JoinPath(dir, name);
        DWORD a = GetFileAttributesW(path.c_str());
        if (a & FILE_ATTRIBUTE_DIRECTORY) {
            out->push_back(prefix + name + L"\\");
            Tree(path, prefix + name + L"\\", out);
        } else {
            // File bytes are widened one by one, so only ASCII contents read back as the text that
            // was written.
            std::string bytes = fyxtest::FileBytes(path);
            out->push_back(prefix + name + L"=" + std::wstring(bytes.begin(), bytes.end()));
        }
    }
}

inline std::vector<std::wstring> Tree(const std::wstring& dir) {
    std::vector<std::wstring> out;
    Tree(dir, L"", &out);
    return out;
}

}  // namespace arctest
