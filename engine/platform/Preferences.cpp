// Preferences: load, typed access and atomic flush of the preference file.
#include "engine/platform/Preferences.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tinyxml2.h>

namespace engine {
namespace {

constexpr const char* kRootElement = "preferences";
constexpr const char* kBoolElement = "bool";
constexpr const char* kIntElement = "int";

enum class ReadOutcome { Missing, Read, Unreadable };

ReadOutcome readFile(const std::string& path, std::string& text, std::string& failure) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        if (!error)
            return ReadOutcome::Missing;
        failure = error.message();
        return ReadOutcome::Unreadable;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        failure = std::strerror(errno);
        return ReadOutcome::Unreadable;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.bad())
        return ReadOutcome::Read;
    failure = "read error";
    return ReadOutcome::Unreadable;
}

bool parseBool(const char* text, bool& value) {
    if (text == nullptr)
        return false;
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
    return error == std::errc() && stop == end && stop != text;
}

} // namespace

Preferences& Preferences::instance() {
    static Preferences preferences;
    return preferences;
}

void Preferences::load(const std::string& path) {
    mPath = path.empty() ? Files::instance().writablePath() + kDefaultFileName : path;
    mValues.clear();
    mLoaded = true;

    std::string text;
    std::string failure;
    switch (readFile(mPath, text, failure)) {
    case ReadOutcome::Missing:
        return;
    case ReadOutcome::Unreadable:
        keepCorruptFileAside(failure);
        return;
    case ReadOutcome::Read:
        break;
    }
    std::map<std::string, Value> values;
    if (!parse(text, values)) {
        keepCorruptFileAside("not a preference file");
        return;
    }
    mValues = std::move(values);
}

const std::string& Preferences::path() {
    ensureLoaded();
    return mPath;
}

void Preferences::ensureLoaded() {
    if (!mLoaded)
        load();
}

bool Preferences::parse(const std::string& text, std::map<std::string, Value>& values) const {
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
        return false;
    const tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr || std::strcmp(root->Name(), kRootElement) != 0)
        return false;

    for (const tinyxml2::XMLElement* entry = root->FirstChildElement(); entry != nullptr;
         entry = entry->NextSiblingElement()) {
        const char* key = entry->Attribute("key");
        if (key == nullptr)
            return false;
        if (std::strcmp(entry->Name(), kBoolElement) == 0) {
            bool value = false;
            if (!parseBool(entry->Attribute("value"), value))
                return false;
            values[key] = value;
        } else if (std::strcmp(entry->Name(), kIntElement) == 0) {
            int value = 0;
            if (!parseInt(entry->Attribute("value"), value))
                return false;
            values[key] = value;
        } else {
            return false;
        }
    }
    return true;
}

std::string Preferences::serialize() const {
    tinyxml2::XMLDocument document;
    document.InsertEndChild(document.NewDeclaration());
    tinyxml2::XMLElement* root = document.NewElement(kRootElement);
    document.InsertEndChild(root);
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
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

void Preferences::keepCorruptFileAside(const std::string& reason) {
    const std::string aside = mPath + ".corrupt-" + std::to_string(std::time(nullptr));
    if (std::rename(mPath.c_str(), aside.c_str()) == 0) {
        log("Preferences: \"%s\" cannot be used (%s); kept as \"%s\", starting from defaults", mPath.c_str(),
            reason.c_str(), aside.c_str());
    } else {
        log("Preferences: \"%s\" cannot be used (%s) nor kept aside (%s); starting from defaults",
            mPath.c_str(), reason.c_str(), std::strerror(errno));
    }
}

bool Preferences::getBool(const std::string& key, bool defaultValue) {
    ensureLoaded();
    const auto found = mValues.find(key);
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
    mValues[key] = value;
}

void Preferences::setInt(const std::string& key, int value) {
    ensureLoaded();
    mValues[key] = value;
}

bool Preferences::flush() {
    ensureLoaded();
    if (AtomicFile::replace(mPath, serialize(), mBeforeReplace))
        return true;
    log("Preferences: could not save \"%s\"; the previous file is unchanged", mPath.c_str());
    return false;
}

void Preferences::setBeforeReplaceHook(AtomicFile::BeforeRename hook) {
    mBeforeReplace = std::move(hook);
}

} // namespace engine
