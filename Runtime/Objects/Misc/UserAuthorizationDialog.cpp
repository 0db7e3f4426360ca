#include "Runtime/Objects/Misc/UserAuthorizationDialog.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"

Component* UserAuthorizationDialog::GetGUIReceiver(UserAuthorizationDialog& record)
{
    if (record.shown != 0)
        return nullptr; // nothing shows the dialog, so it has no receiver to offer
    if (record.dialog != 0)
    {
        if (Object* dialog = IDToPointer(record.dialog))
            DestroyObjectHighLevel(dialog);
        record.dialog = 0;
    }
    return nullptr;
}

UserAuthorizationDialog& GetUserAuthorizationDialog()
{
    static UserAuthorizationDialog s_Dialog;
    return s_Dialog;
}
