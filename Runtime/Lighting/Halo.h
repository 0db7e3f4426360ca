// Halo (class 122): a soft glow around its game object, drawn by the halo manager. While enabled
// and active the component holds a record there and refreshes it on every transform change and
// after-load call.
#pragma once
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"

struct MessageData;

class Halo : public Behaviour
{
    VEXEL_DECLARE_OBJECT_CLASS(Halo, Behaviour, false)
public:
    Halo(MemoryLabel label, ObjectCreationMode mode);

    // The "OnTransformChanged" handler.
    static void InitializeClass();

    void AwakeAfterLoad(int mode) override;
    void SetDefaultValues() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    ColorRGBA32 GetColor() const { return m_Color; }
    float GetSize() const { return m_Size; }
    int32_t GetHandle() const { return m_Handle; }

    // The record takes the transform's position, the colour, the size and the layer's bit.
    void Refresh();

private:
    void OnTransformChanged(MessageData& data);

    ColorRGBA32 m_Color = ColorRGBA32(128, 128, 128, 255);
    float m_Size = 5.0f;
    int32_t m_Handle = 0;  // 0: no record
};
