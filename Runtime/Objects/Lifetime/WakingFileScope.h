// The file whose objects the loader is waking, for the messages of objects that no longer map to
// it by then: a scene's objects forget their file once the scene has been read, before they wake.
// Scopes nest; each thread has its own.
#pragma once

class WakingFileScope
{
public:
    explicit WakingFileScope(const char* path);
    ~WakingFileScope();
    WakingFileScope(const WakingFileScope&) = delete;
    WakingFileScope& operator=(const WakingFileScope&) = delete;

    // The innermost scope's path on this thread, or null outside every scope.
    static const char* Current();

private:
    const char* m_Previous;
};
