// Preferences: load, typed access and atomic flush of the preference file.
#include "engine/platform/Preferences.h"

#include "engine/base/Excerpt.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"

#include "engine/platform/WholeFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <tinyxml2.h>

namespace engine {
namespace {

// Keeps typed values in mValues and moves them between memory and an XML file. Getters, setters,
// path() and flush() go through ensureLoaded(), so the first use triggers load(). That reads and
// parses the file, then either takes over the usable entries or falls back to an empty store,
// setting a damaged original aside. mFileUnread links loading to saving: while it is set, flush()
// refuses to write. Nothing here locks, so calls must not overlap.
constexpr const char* kRootElement = "preferences";
constexpr const char* kBoolElement = "bool";
constexpr const char* kIntElement = "int";

bool parseBool(const char* text, bool& value) {
    if (text == nullptr)
        return false;
    // The match is exact: "True" or "1" is refused, and readEntry() then reports the entry as bad.
    if (std::strcmp(text, "true") == 0) {
        value = true;
        return true;
    }
    if (std::strcmp(text, "false") == 0) {
        value = false;
        return true;
    }
    return false;
}

// A whole decimal int; tinyxml2's own conversion wraps values that do not fit.
bool parseInt(const char* text, int& value) {
    if (text == nullptr)
        return false;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    // The whole text must be consumed: "12" passes, "12x" stops early, "" and "+12" are invalid,
    // and 2147483648 is out of range for a 32-bit int. Leading spaces are refused too.
    return error == std::errc() && stop == end && stop != text;
}

std::string describe(const tinyxml2::XMLElement& entry) {
    const char* key = entry.Attribute("key");
    const char* value = entry.Attribute("value");
    return "<" + Excerpt::cut(entry.Name()) + " key=" + Excerpt::quote(key ? key : "") +
           " value=" + Excerpt::quote(value ? value : "") + ">";
}

// Why an entry cannot be used, or "" when it is stored into `values`.
std::string readEntry(const tinyxml2::XMLElement& entry,
                      std::map<std::string, std::variant<bool, int>>& values) {
    const char* key = entry.Attribute("key");
    if (key == nullptr)
        return "no key";
    if (std::strcmp(entry.Name(), kBoolElement) == 0) {
        bool value = false;
        if (!parseBool(entry.Attribute("value"), value))
            return "not true or false";
        // A later entry with the same key replaces an earlier one, even one of the other kind.
        values[key] = value;
        return {};
    }
    if (std::strcmp(entry.Name(), kIntElement) == 0) {
        int value = 0;
        if (!parseInt(entry.Attribute("value"), value))
            return "not a whole number in the int range";
        values[key] = value;
        return {};
    }
    return "unknown kind of entry";
}

// Temporary files of flushes that a crash interrupted; each flush writes a fresh one.
void removeStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path file(path);
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code error;
    // With an error_code, a folder that cannot be listed skips the cleanup instead of throwing.
    fs::directory_iterator entries(file.parent_path(), error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::path& candidate = entries->path();
        // rfind from position 0 can match only at the start, so this is a prefix test: for
        // preferences.xml it selects names beginning with "preferences.xml.tmp-".
        if (candidate.filename().string().rfind(prefix, 0) != 0)
            continue;
        // Kept apart from `error`, which ends the loop: one file that cannot be removed must not
        // stop the others from being tried.
        std::error_code removeError;
        if (fs::remove(candidate, removeError))
            log("Preferences: removed \"%s\", left by an interrupted save", candidate.c_str());
    }
}

} // namespace

Preferences& Preferences::instance() {
    static Preferences preferences;
    return preferences;
}

void Preferences::load(const std::string& path) {
    mPath = path.empty() ? Files::instance().writablePath() + kDefaultFileName : path;
    mValues.clear();
    // Set before the file is handled, because a repair below ends in flush(), whose ensureLoaded()
    // would otherwise start load() again.
    mLoaded = true;
    mFileUnread = false;
    removeStaleTemporaries(mPath);

    WholeFile::Result file = WholeFile::read(mPath, WholeFile::Links::NotFollowed);
    std::error_code error;
    // The NotFollowed option concerns the file, so its folder is checked here. The outcome of the
    // read is overridden even if it succeeded or found no file, which leads to the Unreadable
    // branch and blocks saving.
    if (std::filesystem::is_symlink(std::filesystem::path(mPath).parent_path(), error))
        file = {WholeFile::Status::Unreadable, {}, "its folder is a symbolic link, which is not followed"};
    if (file.status == WholeFile::Status::Missing)
        return;
    if (file.status == WholeFile::Status::Unreadable) {
        // The values in it may be sound; saving over them would lose them.
        mFileUnread = true;
        log("Preferences: \"%s\" cannot be read (%s); playing on from defaults without saving over it",
            mPath.c_str(), file.failure.c_str());
        return;
    }
    if (!file.ok()) {
        keepCorruptFileAside(file.failure);
        return;
    }
    std::map<std::string, Value> values;
    int dropped = 0;
    if (!parse(file.data, values, dropped)) {
        keepCorruptFileAside("not a preference file");
        return;
    }
    // Must happen before the repair: flush() serializes mValues, so the good entries have to be in
    // place by then.
    mValues = std::move(values);
    if (dropped > 0)
        keepCopyAsideAndRewrite(file.data, dropped);
}

const std::string& Preferences::path() {
    ensureLoaded();
    return mPath;
}

void Preferences::ensureLoaded() {
    if (!mLoaded)
        load();
}

bool Preferences::parse(const std::string& text, std::map<std::string, Value>& values, int& dropped) const {
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
        return false;
    const tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr || std::strcmp(root->Name(), kRootElement) != 0)
        return false;

    int number = 0;
    for (const tinyxml2::XMLElement* entry = root->FirstChildElement(); entry != nullptr;
         entry = entry->NextSiblingElement()) {
        // Counted before the entry is judged, so logged numbers start at 1 and include bad
        // entries: with the second of three bad, the log says entry 2 and `dropped` ends at 1.
        ++number;
        const std::string problem = readEntry(*entry, values);
        if (!problem.empty()) {
            ++dropped;
            log("Preferences: entry %d of \"%s\" dropped (%s): %s", number, mPath.c_str(), problem.c_str(),
                describe(*entry).c_str());
        }
    }
    return true;
}

std::string Preferences::serialize() const {
    tinyxml2::XMLDocument document;
    document.InsertEndChild(document.NewDeclaration());
    tinyxml2::XMLElement* root = document.NewElement(kRootElement);
    document.InsertEndChild(root);
    // The map iterates in key order, so equal contents always serialize in the same order.
    for (const auto& [key, value] : mValues) {
        const bool isBool = std::holds_alternative<bool>(value);
        tinyxml2::XMLElement* entry = document.NewElement(isBool ? kBoolElement : kIntElement);
        entry->SetAttribute("key", key.c_str());
        if (isBool) {
            entry->SetAttribute("value", std::get<bool>(value) ? "true" : "false");
        } else {
            entry->SetAttribute("value", std::get<int>(value));
        }
        root->InsertEndChild(entry);
    }
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    // CStrSize() counts the terminating zero: for 100 characters of text it returns 101, and the
    // string takes 100.
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

void Preferences::keepCorruptFileAside(const std::string& reason) {
    const std::string aside = AtomicFile::asideName(mPath);
    // A move rather than a copy, so the path becomes free. mFileUnread stays false, and a later
    // flush() can write a new file there.
    if (std::rename(mPath.c_str(), aside.c_str()) == 0) {
        log("Preferences: \"%s\" cannot be used (%s); kept as \"%s\", starting from defaults", mPath.c_str(),
            reason.c_str(), aside.c_str());
    } else {
        log("Preferences: \"%s\" cannot be used (%s) nor kept aside (%s); starting from defaults",
            mPath.c_str(), reason.c_str(), std::strerror(errno));
    }
}

void Preferences::keepCopyAsideAndRewrite(const std::string& original, int dropped) {
    const std::string aside = AtomicFile::asideName(mPath);
    if (!AtomicFile::createNew(aside, original)) {
        // Rewriting would lose the only copy of the dropped entries.
        log("Preferences: \"%s\" had %d bad entries; the original could not be kept aside, so it stays as it "
            "is",
            mPath.c_str(), dropped);
        return;
    }
    log("Preferences: \"%s\" had %d bad entries; the original is kept as \"%s\"", mPath.c_str(), dropped,
        aside.c_str());
    flush();
}

bool Preferences::getBool(const std::string& key, bool defaultValue) {
    ensureLoaded();
    const auto found = mValues.find(key);
    // A value of the other kind counts as absent: asking for a bool where an int is stored gives
    // the default and leaves the int in place.
    if (found == mValues.end() || !std::holds_alternative<bool>(found->second))
        return defaultValue;
    return std::get<bool>(found->second);
}

int Preferences::getInt(const std::string& key, int defaultValue) {
    ensureLoaded();
    const auto found = mValues.find(key);
    if (found == mValues.end() || !std::holds_alternative<int>(found->second))
        return defaultValue;
    return std::get<int>(found->second);
}

void Preferences::setBool(const std::string& key, bool value) {
    ensureLoaded();
    // Assignment also switches the stored kind, so after this getInt() returns its default for the
    // key.
    mValues[key] = value;
}

void Preferences::setInt(const std::string& key, int value) {
    ensureLoaded();
    mValues[key] = value;
}

bool Preferences::flush() {
    ensureLoaded();
    // Only another load() resets this flag, so until then every flush fails here; values already
    // set remain in memory.
    if (mFileUnread) {
        log("Preferences: not saved, \"%s\" could not be read", mPath.c_str());
        return false;
    }
    // The complete text is built before replace() is called, and the hook travels with it to run
    // just before the rename.
    if (AtomicFile::replace(mPath, serialize(), mBeforeReplace))
        return true;
    log("Preferences: could not save \"%s\"; the previous file is unchanged", mPath.c_str());
    return false;
}

void Preferences::setBeforeReplaceHook(AtomicFile::BeforeRename hook) {
    mBeforeReplace = std::move(hook);
}

} // namespace engine
