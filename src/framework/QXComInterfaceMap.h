#pragma once

#include "framework/CQXComObjectRootBase.h"

// Declares a class's interface map and its accessor GetInterfaceMap(), which chain rows of
// derived classes refer to. The identity interface is the first row and answers IUnknown.
//
//   QX_BEGIN_INTERFACE_MAP(CThing, IThing)
//       QX_INTERFACE_ENTRY(IThing2)            // a versioned family: base interface first
//       QX_INTERFACE_ENTRY(IOther)
//       QX_INTERFACE_ENTRY_CHAIN(CThingBase)   // one chain row per framework base, in base order
//   QX_END_INTERFACE_MAP()
//
// Interfaces must be non-virtual bases of the class: their offsets are fixed distances.

// Distance from the start of Derived to its Base sub-object.
template <class Base, class Derived>
DWORD_PTR QXComOffsetOfBase() noexcept {
    // Any non-null, suitably aligned address gives the distance; the object is never touched.
    constexpr DWORD_PTR kProbe = 0x1000;
    return reinterpret_cast<DWORD_PTR>(static_cast<Base*>(reinterpret_cast<Derived*>(kProbe))) - kProbe;
}

template <class Base, class Derived>
const QXComChainRecord* QXComChainRecordOf() noexcept {
    static const QXComChainRecord record{QXComOffsetOfBase<Base, Derived>(), &Base::GetInterfaceMap};
    return &record;
}

// clang-format off
#define QX_BEGIN_INTERFACE_MAP(Class, IdentityInterface)                                                     \
public:                                                                                                      \
    static const ::QXComInterfaceMapEntry* GetInterfaceMap() noexcept {                                      \
        using QxMapClass = Class;                                                                            \
        static const ::QXComInterfaceMapEntry entries[] = {                                                  \
            QX_INTERFACE_ENTRY(IdentityInterface)

#define QX_INTERFACE_ENTRY(Interface)                                                                        \
            {&__uuidof(Interface), ::QXComOffsetOfBase<Interface, QxMapClass>(), ::QXComPlainEntry()},

// A row that decides at run time: function(object, iid, out, data) is called for Interface.
#define QX_INTERFACE_ENTRY_FUNC(Interface, data, function)                                                   \
            {&__uuidof(Interface), (data), (function)},

#define QX_INTERFACE_ENTRY_CHAIN(Base)                                                                       \
            {nullptr, reinterpret_cast<DWORD_PTR>(::QXComChainRecordOf<Base, QxMapClass>()),                 \
             &::QXComChainEntry},

#define QX_END_INTERFACE_MAP()                                                                               \
            {nullptr, 0, nullptr}};                                                                          \
        return entries;                                                                                      \
    }
// clang-format on
