#pragma once

#include "KestroveKit/Store/SampleData.h"
#include "tests/KestroveKit/Store/StoreTestSupport.h"

#include <gtest/gtest.h>
#include "Platform/NlohmannJSON.h"

#include <fstream>
#include <string>

namespace kestrove::test {

// A bundled sample file as it is stored.
inline std::string bundledSample(const std::string& name)
{
    auto bytes = SampleData::files().fileData(name);
    EXPECT_TRUE(bytes.has_value()) << "no sample file " << name;
    return bytes.value_or("");
}

// A samples folder of the test's own making.
class SampleFolder {
public:
    SampleFiles files() const { return SampleFiles(folder_.path()); }
    void put(const std::string& fileName, const std::string& bytes) const
    {
        std::ofstream(folder_.path() / fileName, std::ios::binary) << bytes;
    }
    // A task file holding the bundled Task under another id and identifier.
    void putTask(const std::string& name, std::int64_t id, const std::string& identifier) const
    {
        auto task = nlohmann::json::parse(bundledSample("task"));
        task["task"]["id"] = id;
        task["task"]["identifier"] = identifier;
        put(name + ".json", task.dump());
    }

private:
    TemporaryFolder folder_;
};

} // namespace kestrove::test
