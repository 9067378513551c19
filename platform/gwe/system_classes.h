// Classes the platform gives every program ("Dialog", "BUTTON", "EDIT",
// "STATIC", ...). A module adds its classes from a static initialiser; a
// class is registered in the process the first time a window of that name is
// made or its class is asked about, so a program that registered a class of
// the same name first keeps its own.
#pragma once

#include "device/gwe.h"

struct SystemClass {
    const WCHAR* name;  // a literal: it must live as long as the process
    WNDPROC proc;
    int windowExtra;
    HBRUSH background;  // a brush or a system colour index + 1
    UINT style;
};

void AddSystemClass(const SystemClass& systemClass);

// Adds a class when the library loads: `static SystemClassRegistrar r({...});`
struct SystemClassRegistrar {
    explicit SystemClassRegistrar(const SystemClass& systemClass) { AddSystemClass(systemClass); }
};
