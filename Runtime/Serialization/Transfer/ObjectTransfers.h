// The six transfers of an engine object, looked up by class id: each registered class gets one
// entry per backend, all made from its one templated Transfer function. Callers that hold only an
// Object (the serialized-file reader, copying, id collection) reach the class's transfer here.
#pragma once
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Serialization/Transfer/PPtrRemapper.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedDataReader.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"

struct ObjectTransferFunctions
{
    void (*write)(Object&, StreamedDataWriter&);
    void (*read)(Object&, StreamedDataReader&);
    void (*remap)(Object&, PPtrRemapper&);
    void (*buildTypeTree)(Object&, TypeTreeBuilder&);
    void (*swappedRead)(Object&, SwappedStreamedDataReader&);
    void (*matchRead)(Object&, TypeTreeMatchReader&);
};

// Registered from class registration (never from static constructors).
void RegisterObjectTransfers(int classID, const ObjectTransferFunctions& functions);
// The class's own entry, or null when the class registered none.
const ObjectTransferFunctions* FindObjectTransfers(int classID);

template<class T, class TransferFunction>
void TransferObjectOfClass(Object& object, TransferFunction& transfer)
{
    transfer.TransferWithTypeString(static_cast<T&>(object), "Base", T::GetClassStringStatic());
}

template<class T>
ObjectTransferFunctions MakeObjectTransfers()
{
    return ObjectTransferFunctions{
        &TransferObjectOfClass<T, StreamedDataWriter>,
        &TransferObjectOfClass<T, StreamedDataReader>,
        &TransferObjectOfClass<T, PPtrRemapper>,
        &TransferObjectOfClass<T, TypeTreeBuilder>,
        &TransferObjectOfClass<T, SwappedStreamedDataReader>,
        &TransferObjectOfClass<T, TypeTreeMatchReader>,
    };
}

template<class T>
void RegisterObjectTransfersOf() { RegisterObjectTransfers(T::kClassID, MakeObjectTransfers<T>()); }

// One entry of a class list: the class, registered when Object::InitializeAllClasses runs, with
// its init, post-init and cleanup callbacks, and its transfer for every backend at once.
template<class T>
void RegisterClassWithTransfers(void (*initFn)(), void (*postInitFn)(), void (*cleanupFn)())
{
    RegisterClassCallbacks(T::kClassID, &T::RegisterClass, initFn, postInitFn, cleanupFn);
    RegisterObjectTransfersOf<T>();
}

// Expands a class list entry, CLASS(Type, initialize, postInitialize, cleanup), into its registration.
#define VEXEL_REGISTER_CLASS_WITH_TRANSFERS(TYPE, INIT_FN, POST_INIT_FN, CLEANUP_FN) \
    RegisterClassWithTransfers<TYPE>(INIT_FN, POST_INIT_FN, CLEANUP_FN);

// Runs the object's transfer with this backend; false (with an error) when its class has none.
bool TransferObject(Object& object, StreamedDataWriter& transfer);
bool TransferObject(Object& object, StreamedDataReader& transfer);
bool TransferObject(Object& object, PPtrRemapper& transfer);
bool TransferObject(Object& object, TypeTreeBuilder& transfer);
bool TransferObject(Object& object, SwappedStreamedDataReader& transfer);
bool TransferObject(Object& object, TypeTreeMatchReader& transfer);
