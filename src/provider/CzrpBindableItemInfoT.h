#pragma once

#include "framework/CQXComPolyObject.h"
#include "framework/CqxComPtr.h"
#include "framework/CzrCreateNewWizard.h"
#include "framework/CzrItemUI.h"
#include "provider/COVProvider.h"
#include "provider/CzrpBindableItemInfo.h"

#include <type_traits>

// The record of a class T that the registry makes as a poly object aggregated into the host's
// object: T is a create-new wizard here (bound by taking the provider as its owner), an item
// object in CzrpItemUIInfoT.
template <class T>
class CzrpBindableItemInfoT : public CzrpBindableItemInfo {
public:
    using CzrpBindableItemInfo::CzrpBindableItemInfo;

    HRESULT CreateObject(const QXIM* request, IUnknown* itemUI, IUnknown* outer, IUnknown** out,
                         COVProvider* provider) override {
        if (!this->Matches(request, itemUI, provider)) {
            return S_FALSE;
        }
        CQXComPolyObject<T>* poly = nullptr;
        CQXComPolyObject<T>::CreateInstance(outer, &poly);
        CqxComPtr<IUnknown> made;
        poly->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(made.Receive()));
        T* const object = poly->GetContainedObject();
        if (SetIdentity(*object, *request) != S_OK) {
            return E_OUTOFMEMORY;
        }
        if (!this->BindObject(request, itemUI, object, provider)) {
            return E_FAIL;
        }
        object->OnCreated(made.Get());
        *out = made.Detach();
        return S_OK;
    }

    bool BindObject(const QXIM*, IUnknown*, void* object, COVProvider* provider) override {
        if constexpr (std::is_base_of_v<CzrCreateNewWizard, T>) {
            return static_cast<T*>(object)->SetOwner(&GUID_NULL, nullptr, nullptr, nullptr, provider) == S_OK;
        } else {
            // Item classes are bound by CzrpItemUIInfoT.
            return false;
        }
    }

private:
    static HRESULT SetIdentity(T& object, const QXIM& request) noexcept {
        if constexpr (std::is_base_of_v<CzrCreateNewWizard, T>) {
            return object.SetQXIM(&request);
        } else {
            return object.SetQXIM(request);
        }
    }
};

// The record of an item class T: the item object is bound to its item id and the provider,
// and entered into the provider's item maps.
template <class T>
class CzrpItemUIInfoT : public CzrpBindableItemInfoT<T> {
public:
    using CzrpBindableItemInfoT<T>::CzrpBindableItemInfoT;

    bool BindObject(const QXIM* request, IUnknown* itemUI, void* object, CzrpBindableItemInfo::COVProvider* provider) override {
        T* const item = static_cast<T*>(object);
        item->SetOuterItemUI(itemUI);
        if (FAILED(item->Bind(&request->id, nullptr, nullptr, provider->GetHostSite2(), provider))) {
            return false;
        }
        try {
            if (itemUI == nullptr) {
                provider->EnterItemInMapB(*request, item);
            } else {
                item->SetItemInfoField(this);
            }
            provider->EnterItemInMapA(*request, item);
        } catch (...) {
            // The object is released by the caller: no map may keep it, and the binding is taken
            // back, so that the host keeps no registration of an observer that is gone (an
            // aggregated object dies with its last inner reference, whatever the outer holds).
            provider->RemoveItem(*request);
            item->Unbind();
            throw;
        }
        return true;
    }
};
