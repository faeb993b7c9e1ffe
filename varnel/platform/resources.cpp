/*
 * Keeps one process-wide table per kind of resource, keyed by id, which the register functions
 * fill and the lookups read. An icon is drawn on its first request and kept, so later requests
 * return the same handle.
 */
#include "varnel/platform/resources.h"

#include "varnel/platform/gdi.h"

#include <map>
#include <memory>
#include <string>

namespace
{

struct Registry {
    std::map<UINT, const DialogTemplate *> dialogs;
    std::map<UINT, AfxIconFactory> iconFactories;
    std::map<UINT, std::unique_ptr<IconHandle>> icons;
    std::map<UINT, std::string> strings;
};

Registry &registry()
{
    // Built on the first call, so registering from another file's static initialiser finds it
    // ready.
    static Registry r;
    return r;
}

} // namespace

void AfxRegisterDialogTemplate(const DialogTemplate *dialogTemplate)
{
    // Only the pointer is kept, so the template must outlive its lookups.
    if (dialogTemplate)
        registry().dialogs[dialogTemplate->id] = dialogTemplate;
}

void AfxRegisterIcon(UINT nID, AfxIconFactory draw)
{
    registry().iconFactories[nID] = draw;
}

void AfxRegisterString(UINT nID, LPCTSTR text)
{
    // A null text is stored as empty and is still found later, unlike an unregistered id.
    registry().strings[nID] = text ? text : "";
}

const DialogTemplate *AfxFindDialogTemplate(UINT nID)
{
    const auto &dialogs = registry().dialogs;
    const auto it = dialogs.find(nID);
    return it == dialogs.end() ? nullptr : it->second;
}

HICON AfxLoadIcon(UINT nID)
{
    Registry &r = registry();
    auto loaded = r.icons.find(nID);
    if (loaded != r.icons.end())
        return loaded->second.get();
    const auto factory = r.iconFactories.find(nID);
    if (factory == r.iconFactories.end() || !factory->second)
        return nullptr;
    auto icon = std::make_unique<IconHandle>();
    icon->icon = factory->second();
    // Taken before the move below, which leaves icon null.
    HICON handle = icon.get();
    r.icons[nID] = std::move(icon);
    return handle;
}

BOOL AfxLoadString(UINT nID, CString &text)
{
    const auto &strings = registry().strings;
    const auto it = strings.find(nID);
    if (it == strings.end()) {
        text.Empty();
        return FALSE;
    }
    text = CString(it->second);
    return TRUE;
}
