// The "game" data's news fixture: what a loopback server answers the main menu's news request with
// in the player tests, a JSON array of five entries with the five members the list request reads
// (Game/Core/WebRequestRunner.h), written beside the data as kFixtureFileName. The shipped data
// names no news address, so nothing asks for it unless a run is given one.
#pragma once
#include <string>
#include "Game/Core/WebRequestRunner.h"

namespace GameNews
{
    constexpr const char* kFixtureFileName = "news-fixture.json";
    struct Entry
    {
        const char* id;
        const char* title;
        const char* summary;
        const char* link;
        const char* date;
    };
    constexpr int kEntryCount = 5;
    constexpr Entry kEntries[kEntryCount] = {
        {"n1", "Night flights", "The moon world is open", "https://news.vexel.invalid/1", "Dec 1"},
        {"n2", "Daily trials", "A new world each day", "https://news.vexel.invalid/2", "Dec 5"},
        {"n3", "Builder tips", "Share your own worlds", "https://news.vexel.invalid/3", "Dec 9"},
        {"n4", "Faster craft", "Boost pickups tuned", "https://news.vexel.invalid/4", "Dec 12"},
        {"n5", "Thank you", "A million runs flown", "https://news.vexel.invalid/5", "Dec 18"},
    };

    // The array as the service would send it: one object per entry, its members in key order.
    inline std::string FixtureJson()
    {
        std::string json = "[";
        for (int i = 0; i < kEntryCount; ++i)
        {
            const char* const values[kWebListKeyCount] = {kEntries[i].id, kEntries[i].title, kEntries[i].summary, kEntries[i].link, kEntries[i].date};
            json += i > 0 ? ",\n {" : "\n {";
            for (int key = 0; key < kWebListKeyCount; ++key)
                json += std::string(key > 0 ? ", \"" : "\"") + kWebListKeys[key] + "\": \"" + values[key] + "\"";
            json += "}";
        }
        return json + "\n]\n";
    }
}

// Writes the fixture into the data folder; false when it cannot be written.
bool WriteGameNewsFixture(const std::string& folder);
