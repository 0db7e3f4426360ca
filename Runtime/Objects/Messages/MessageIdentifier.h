// Message identifiers: one static record per message a game object can be sent, numbered at start-up
// by sorted name, and the argument every send carries.
#pragma once
#include <cstdint>

struct MessageIdentifier
{
    enum Options
    {
        kNoOptions = 0,
        // Script components may receive it through their generic handler.
        kSendToScripts = 1,
        // Kept out of the numbering: never sent.
        kDontNumber = 2,
        // Carried into the message list; no reader in the core.
        kOptionBit2 = 4
    };

    const char* name;
    const char* scriptParameterName;
    int messageID;
    int parameterType;
    int options;
    MessageIdentifier* nextRegistered;
};

// The argument of a send: the message's parameter type (or 0) and one word of value.
struct MessageData
{
    int type;
    intptr_t data;
    intptr_t extra;

    MessageData() : type(0), data(0), extra(0) {}
    MessageData(int t, intptr_t value) : type(t), data(value), extra(0) {}
    template<class T> T* GetObject() const { return reinterpret_cast<T*>(data); }
    int GetInt() const { return int(data); }
};

// Script value type codes carried by some messages.
enum
{
    kMessageParamInt = 100000,
    kMessageParamBool = 100001,
    // Any managed object the sender gives; it must fit the receiving method's parameter.
    kMessageParamAnyObject = 100003
};

#define VEXEL_ENGINE_MESSAGES(X)                                                     \
    X(OnTriggerEnter, 56, nullptr, 1)                                                \
    X(OnTriggerExit, 56, nullptr, 1)                                                 \
    X(OnTriggerStay, 56, nullptr, 1)                                                 \
    X(OnCollisionEnter, 100004, nullptr, 1)                                          \
    X(OnCollisionExit, 100004, nullptr, 1)                                           \
    X(OnCollisionStay, 100004, nullptr, 1)                                           \
    X(OnCollisionEnter2D, 100007, nullptr, 1)                                        \
    X(OnCollisionExit2D, 100007, nullptr, 1)                                         \
    X(OnCollisionStay2D, 100007, nullptr, 1)                                         \
    X(OnTriggerEnter2D, 53, nullptr, 1)                                              \
    X(OnTriggerExit2D, 53, nullptr, 1)                                               \
    X(OnTriggerStay2D, 53, nullptr, 1)                                               \
    X(OnJointBreak2D, 230, nullptr, 1)                                               \
    X(OnJointBreak, 100002, nullptr, 1)                                              \
    X(OnTransformChanged, 100000, nullptr, 0)                                        \
    X(OnBeforeTransformParentChanged, 0, nullptr, 1)                                 \
    X(OnTransformParentChanged, 0, nullptr, 1)                                       \
    X(OnTransformChildrenChanged, 0, nullptr, 1)                                     \
    X(OnParticleCollision, 1, nullptr, 1)                                            \
    X(OnDidModifyMeshValidity, 0, nullptr, 0)                                        \
    X(OnDidModifyMeshDelete, 43, nullptr, 0)                                         \
    X(OnDidModifyMeshBounds, 0, nullptr, 0)                                          \
    X(OnDidModifyMesh, 0, nullptr, 0)                                                \
    X(OnLayersChanged, 0, nullptr, 0)                                                \
    X(OnDestroyedComponent, 0, nullptr, 2)                                           \
    X(OnDidAddComponent, 2, nullptr, 0)                                              \
    X(OnDidRemoveComponent, 2, nullptr, 0)                                           \
    X(OnBecameVisible, 0, nullptr, 1)                                                \
    X(OnBecameInvisible, 0, nullptr, 1)                                              \
    X(OnWillRenderObject, 0, nullptr, 5)                                             \
    X(OnPreCull, 0, nullptr, 5)                                                      \
    X(OnPostRender, 0, nullptr, 5)                                                   \
    X(OnPreRender, 0, nullptr, 5)                                                    \
    X(OnControllerColliderHit, 100003, nullptr, 1)                                   \
    X(OnAnimatorMove, 0, nullptr, 5)                                                 \
    X(OnAnimatorMoveBuiltin, 100006, nullptr, 0)                                     \
    X(OnAnimatorIK, 100000, nullptr, 5)                                              \
    X(ForceRecreateCollider, 0, nullptr, 0)                                          \
    X(OnServerInitialized, 100000, "NetworkPlayer", 1)                               \
    X(OnPlayerConnected, 100000, "NetworkPlayer", 1)                                 \
    X(OnConnectedToServer, 0, nullptr, 1)                                            \
    X(OnPlayerDisconnected, 100000, "NetworkPlayer", 1)                              \
    X(OnDisconnectedFromServer, 100000, "NetworkDisconnection", 1)                   \
    X(OnFailedToConnect, 100000, "NetworkConnectionError", 1)                        \
    X(OnFailedToConnectToMasterServer, 100000, "NetworkConnectionError", 1)          \
    X(OnDisconnectedFromMasterServer, 100000, "NetworkDisconnection", 1)             \
    X(OnMasterServerEvent, 100000, "MasterServerEvent", 1)                           \
    X(OnLevelWasLoaded, 100000, nullptr, 1)                                          \
    X(OnApplicationPause, 100001, nullptr, 1)                                        \
    X(OnApplicationFocus, 100001, nullptr, 1)                                        \
    X(OnApplicationQuit, 0, nullptr, 1)                                              \
    X(OnTerrainChanged, 100000, "TerrainChangedFlags", 1)                            \
    X(OnDidModifyAnimatorController, 0, nullptr, 0)                                  \
    X(OnDidModifyMotion, 0, nullptr, 0)                                              \
    X(OnDidDeleteMotion, 0, nullptr, 0)                                              \
    X(OnDidVelocityChange, 100005, nullptr, 4)                                       \
    X(OnDidModifyAvatar, 0, nullptr, 0)                                              \
    X(OnRectTransformRemoved, 0, nullptr, 1)                                         \
    X(OnDidModifyAudioMixer, 0, nullptr, 0)                                          \
    X(OnChangeAudioMixerFloat, 100008, nullptr, 0)                                   \
    X(OnChangeAudioMixerMute, 100009, nullptr, 0)                                    \
    X(OnChangeAudioMixerSolo, 100009, nullptr, 0)                                    \
    X(OnChangeAudioMixerBypassGroupEffects, 100009, nullptr, 0)                      \
    X(OnChangeAudioMixerBypassSingleEffect, 100009, nullptr, 0)                      \
    X(OnRectTransformDimensionsChange, 0, nullptr, 1)                                \
    X(OnMovieEvent, 100000, nullptr, 1)                                              \
    X(OnCanvasGroupChanged, 0, nullptr, 1)                                           \
    X(OnCanvasHierarchyChanged, 0, nullptr, 1)                                       \
    X(OnDidDeleteBillboard, 226, nullptr, 0)                                         \
    X(OnDidModifyBillboardBounds, 226, nullptr, 0)                                   \
    X(OnUpdateCollider2D, 100010, nullptr, 0)

#define VEXEL_DECLARE_MESSAGE(Name, Param, ScriptParam, Options) extern MessageIdentifier kMsg##Name;
VEXEL_ENGINE_MESSAGES(VEXEL_DECLARE_MESSAGE)
#undef VEXEL_DECLARE_MESSAGE

// Appends the engine's records to the registration list, once, in declaration order.
void RegisterEngineMessageIdentifiers();
// Appends another record (other modules' messages); it must outlive the registration.
void RegisterMessageIdentifier(MessageIdentifier& identifier);
void UnregisterMessageIdentifier(MessageIdentifier& identifier);
// Numbers every registered identifier by its name's byte-wise order and rebuilds the message list.
void InitializeMessageIdentifiers();
// Frees the message list; the records keep their numbers.
void CleanupMessageIdentifiers();

// The numbered messages, indexed by messageID.
int GetMessageCount();
const MessageIdentifier& GetMessageByID(int messageID);
// -1 when the name is not numbered.
int FindMessageID(const char* name);
