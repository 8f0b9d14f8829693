#pragma once
#include <map>
#include <string>

// The game's constants from the system file, one integer per key such as
// "W:" (screen width) or "NV:" (normal variable count).
class SystemDefinitions {
public:
    int Get(const char* key) const {
        auto it = values_.find(key);
        return it == values_.end() ? 0 : it->second;
    }
    void Set(const std::string& key, int value) { values_[key] = value; }
    bool Has(const char* key) const { return values_.count(key) != 0; }

private:
    std::map<std::string, int> values_;
};
