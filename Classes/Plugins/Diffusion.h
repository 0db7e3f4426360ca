// Diffusion: the native half of the share sheet. It builds and presents the activity sheet (a
// text item source, a link, an image or the file's URL, the application activities added by class
// name, the system activities the mask excludes) and the compose sheets of the two direct posts,
// and reports each result to the script object "Diffusion" as "Completed" with the activity's
// bit or "Cancelled". One shared instance, made on first use, lives to the end of the process.
// Main thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Platform/UIKit/UIActivity.h"

class SLComposeViewController;

constexpr const char* kDiffusionObjectName = "Diffusion";

class Diffusion
{
public:
    static Diffusion& SharedInstance();

    // Bit 1 << (i + 1) excludes systemActivities[i]; bit 0 excludes nothing.
    int activityMask = 0;
    std::vector<std::string> systemActivities;
    std::vector<std::shared_ptr<UIActivity>> customActivities;

    void Prewarm();
    // NSClassFromString and alloc + init; an unknown name (or a class that is no UIActivity, or
    // makes no instance) is logged and skipped.
    void AddCustomActivity(const std::string& className);
    bool IsFacebookConnected() const;
    bool IsTwitterConnected() const;
    void PostToTwitter(const std::string& text, const std::string& url, const std::string& imagePath);
    void PostToFacebook(const std::string& text, const std::string& url, const std::string& imagePath);
    void Share(const std::string& text, const std::string& url, const std::string& imagePath, std::shared_ptr<SLComposeViewController> controller);
    void Share(const std::string& text, const std::string& url, const std::string& filePath);
    void ShareCallback(const std::string& activityType, bool completed);
    // Null for the empty path; a path beginning with "file" is a URL, any other a file path.
    static std::shared_ptr<UIImage> ImageAtPath(const std::string& path);
    void SendMessageToGameObject(const std::string& objectName, const std::string& method, const std::string& message);
    std::vector<std::string> ActivitiesToHide() const;
    // 1 << (index + 1) of the type's index in systemActivities; 1 for a type not in the list.
    int ActivityTypeToVexelInt(const std::string& activityType) const;

private:
    Diffusion();
    void Post(const char* serviceType, const char* activityType, const std::string& text, const std::string& url, const std::string& imagePath);
};

// Back to the state init leaves: mask 0, no custom activities (tests).
void DiffusionResetForTests();

extern "C"
{
    void ShareSheet_Share(const char* text, const char* url, const char* filePath, int activityMask);
    void ShareSheet_PostToTwitter(const char* text, const char* url, const char* imagePath);
    void ShareSheet_PostToFacebook(const char* text, const char* url, const char* imagePath);
    void ShareSheet_Prewarm();
    void ShareSheet_AddCustomActivity(const char* className);
    bool ShareSheet_IsFacebookConnected();
    bool ShareSheet_IsTwitterConnected();
}
