#include <gtest/gtest.h>
#include <pthread.h>
#include "Platform/Darwin/ThreadName.h"

namespace
{
    struct NameCase
    {
        const char* given;
        const char* kept;
        int result = -1;
        char read[32] = {};
    };

    void* NameAndReadBack(void* data)
    {
        NameCase* c = static_cast<NameCase*>(data);
        DarwinSetThreadNameFunction setName = DarwinLookUpThreadNameFunction();
        if (setName == nullptr)
            return nullptr;
        c->result = setName(c->given);
        pthread_getname_np(pthread_self(), c->read, sizeof(c->read));
        return nullptr;
    }
}

TEST(DarwinThreadName, NamesTheCallingThreadCutTo15Characters)
{
    NameCase cases[] = {
        {"Worker", "Worker"},
        {"exactly15chars!", "exactly15chars!"},
        {"BatchDeleteObjects", "BatchDeleteObje"},
    };
    for (NameCase& c : cases)
    {
        pthread_t thread;
        ASSERT_EQ(pthread_create(&thread, nullptr, &NameAndReadBack, &c), 0);
        pthread_join(thread, nullptr);
        EXPECT_EQ(c.result, 0) << c.given;
        EXPECT_STREQ(c.read, c.kept);
    }
}
