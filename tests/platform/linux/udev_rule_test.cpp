// The udev rule the project installs for the scanners, read as udev reads rule files: every line
// a rule of comma-separated keys, each a name (with an attribute in braces where the key takes
// one), an operator and a value in double quotes; comments and empty lines skipped.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "device/usb_link.h"

namespace tolmarix {
namespace {

struct Key {
    std::string name;       // "ATTR"
    std::string attribute;  // "idVendor"; empty for keys without one
    std::string op;         // "==", "!=", "=", "+=", "-=", ":="
    std::string value;
};

struct Rule {
    int line = 0;
    std::vector<Key> keys;
    const Key* find(const std::string& name, const std::string& attribute = "") const {
        for (const Key& k : keys)
            if (k.name == name && k.attribute == attribute) return &k;
        return nullptr;
    }
};

// Keys that test the device, and keys that act on it.
const std::set<std::string> kMatchKeys = {"ACTION", "SUBSYSTEM", "SUBSYSTEMS", "KERNEL",
                                          "DEVPATH", "DRIVER", "ATTR", "ATTRS", "ENV", "TAG"};
const std::set<std::string> kActionKeys = {"MODE", "GROUP", "OWNER", "TAG", "ENV", "SYMLINK",
                                           "RUN"};
const std::set<std::string> kKeysWithAttribute = {"ATTR", "ATTRS", "ENV"};

// One key at `at` in `text`, moving `at` past it; nothing, with the reason, when it is not one.
std::optional<Key> ParseKey(const std::string& text, size_t& at, std::string& error) {
    Key key;
    const auto name_char = [](char c) { return (c >= 'A' && c <= 'Z') || c == '_'; };
    while (at < text.size() && name_char(text[at])) key.name += text[at++];
    if (key.name.empty()) {
        error = "no key name at column " + std::to_string(at + 1);
        return std::nullopt;
    }
    if (at < text.size() && text[at] == '{') {
        const size_t close = text.find('}', at);
        if (close == std::string::npos) {
            error = "unclosed attribute";
            return std::nullopt;
        }
        key.attribute = text.substr(at + 1, close - at - 1);
        at = close + 1;
    }
    while (at < text.size() && text[at] == ' ') ++at;
    for (const char* op : {"==", "!=", "+=", "-=", ":=", "="})
        if (text.compare(at, std::char_traits<char>::length(op), op) == 0) {
            key.op = op;
            at += key.op.size();
            break;
        }
    if (key.op.empty()) {
        error = "no operator after " + key.name;
        return std::nullopt;
    }
    while (at < text.size() && text[at] == ' ') ++at;
    if (at >= text.size() || text[at] != '"') {
        error = "the value of " + key.name + " is not quoted";
        return std::nullopt;
    }
    const size_t end = text.find('"', at + 1);
    if (end == std::string::npos) {
        error = "the value of " + key.name + " is not closed";
        return std::nullopt;
    }
    key.value = text.substr(at + 1, end - at - 1);
    at = end + 1;
    return key;
}

// The rules of the file; a syntax error fails the test with its line.
std::vector<Rule> ReadRules(const std::string& path) {
    std::ifstream file(path);
    EXPECT_TRUE(file) << path;
    std::vector<Rule> rules;
    std::string text;
    for (int line = 1; std::getline(file, text); ++line) {
        const size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos || text[first] == '#') continue;
        EXPECT_EQ(text.back(), '"') << "line " << line << " continues or ends oddly";
        Rule rule{line, {}};
        size_t at = first;
        while (at < text.size()) {
            std::string error;
            const auto key = ParseKey(text, at, error);
            if (!key) {
                ADD_FAILURE() << "line " << line << ": " << error;
                break;
            }
            rule.keys.push_back(*key);
            while (at < text.size() && text[at] == ' ') ++at;
            if (at == text.size()) break;
            if (text[at] != ',') {
                ADD_FAILURE() << "line " << line << ": no comma at column " << at + 1;
                break;
            }
            ++at;
            while (at < text.size() && text[at] == ' ') ++at;
        }
        rules.push_back(rule);
    }
    return rules;
}

class UdevRule : public ::testing::Test {
protected:
    const std::vector<Rule> rules = ReadRules(TOLMARIX_UDEV_RULE);
};

TEST_F(UdevRule, EveryKeyIsWellFormed) {
    ASSERT_FALSE(rules.empty());
    for (const Rule& rule : rules)
        for (const Key& k : rule.keys) {
            SCOPED_TRACE("line " + std::to_string(rule.line) + ": " + k.name);
            const bool match = k.op == "==" || k.op == "!=";
            EXPECT_TRUE(match ? kMatchKeys.count(k.name) : kActionKeys.count(k.name));
            EXPECT_EQ(!k.attribute.empty(), kKeysWithAttribute.count(k.name) == 1);
            if (k.name == "MODE") {
                EXPECT_THAT(k.value, ::testing::MatchesRegex("0[0-7][0-7][0-7]"));
            }
        }
}

// Every rule is for the scanners' USB devices alone: the vendor id the link searches for, as
// sysfs writes it (lower-case hex).
TEST_F(UdevRule, EveryRuleMatchesTheScannersUsbDevicesOnly) {
    std::string vendor(kVendorIdText + 4);
    for (char& c : vendor) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Rule& rule : rules) {
        SCOPED_TRACE("line " + std::to_string(rule.line));
        const Key* subsystem = rule.find("SUBSYSTEM");
        const Key* type = rule.find("ENV", "DEVTYPE");
        const Key* id = rule.find("ATTR", "idVendor");
        ASSERT_TRUE(subsystem && type && id);
        EXPECT_EQ(subsystem->op + subsystem->value, "==usb");
        EXPECT_EQ(type->op + type->value, "==usb_device");
        EXPECT_EQ(id->op + id->value, "==" + vendor);
    }
}

// The user at the seat gets the device (the tag adds to the others); without a seat the group
// "scanner" does; nobody else may open it.
TEST_F(UdevRule, GivesTheDeviceToTheSeatsUserAndToTheScannerGroupOnly) {
    int uaccess = 0, group = 0;
    for (const Rule& rule : rules) {
        SCOPED_TRACE("line " + std::to_string(rule.line));
        if (const Key* tag = rule.find("TAG"); tag && tag->value == "uaccess") {
            EXPECT_EQ(tag->op, "+=");
            ++uaccess;
        }
        const Key* mode = rule.find("MODE");
        if (const Key* g = rule.find("GROUP")) {
            EXPECT_EQ(g->op + g->value, "=scanner");
            ASSERT_TRUE(mode);
            EXPECT_EQ(mode->op + mode->value, "=0660");
            ++group;
        }
        if (mode) {
            EXPECT_EQ(mode->value.back(), '0') << "others get access";
        }
    }
    EXPECT_EQ(uaccess, 1);
    EXPECT_EQ(group, 1);
}

}  // namespace
}  // namespace tolmarix
