// The audio module's shared reporting: the one error line of a failed kit call, the main-thread
// check of sound objects, log entries with the module's modes, and a small intrusive list head.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Foundation/Containers/ListNode.h"

// Logs "<source>(<line>) : Error executing <call> (<kit text>)" when result is not 0; answers it.
AudioKit::Result ReportAudioKitError(AudioKit::Result result, const char* sourcePath, int line, const char* callText);
#define VEXEL_AUDIO_CHECK(SOURCE, CALL) ReportAudioKitError((CALL), SOURCE, __LINE__, #CALL)
#define VEXEL_AUDIO_CHECK_TEXT(SOURCE, CALL, TEXT) ReportAudioKitError((CALL), SOURCE, __LINE__, TEXT)

// Modes of the module's log entries.
enum AudioLogMode : int32_t
{
    kAudioLogError = 1,
    kAudioLogKitError = 16,
    kAudioLogMainThread = 25,
    kAudioLogWarning = 512
};
void AudioLog(int32_t mode, const char* message, int32_t instanceID = 0);

// Sound objects are main-thread only: elsewhere this logs the violation and stops the program.
void AudioMainThreadCheck(const char* signature);

// CRC-32 of a user-data type text, the tag kit callbacks check before trusting a pointer.
uint32_t AudioUserDataTag(const char* typeText);

// Head of an intrusive list of ListNode<T>, oldest first.
template<class T>
struct AudioList
{
    ListNode<T> head;
    AudioList() { head.previous = head.next = &head; }
    ~AudioList() { Clear(); }
    AudioList(const AudioList&) = delete;
    AudioList& operator=(const AudioList&) = delete;

    bool Empty() const { return head.next == &head; }
    void PushBack(ListNode<T>& node) { node.InsertBefore(head); }
    T* Front() const { return Empty() ? nullptr : head.next->owner; }
    size_t Size() const
    {
        size_t count = 0;
        for (const ListNode<T>* node = head.next; node != &head; node = node->next)
            ++count;
        return count;
    }
    void Clear()
    {
        while (!Empty())
            head.next->Unlink();
    }
    // Visits every member; the visitor may unlink the member it is given.
    template<class F>
    void ForEach(F&& visit)
    {
        for (ListNode<T>* node = head.next; node != &head;)
        {
            ListNode<T>* next = node->next;
            visit(*node->owner);
            node = next;
        }
    }
};
