// The services the portable code receives: one context per run.
#pragma once

#include "platform/backdrop.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/services.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/widgets.h"

namespace platform {

// Each member is a reference, so every service must be bound when the context is made, cannot be
// rebound later and must outlive the context, which owns none of them.
struct Platform {
  Files& files;
  Profile& profile;
  Registry& registry;
  System& system;
  Process& process;
  EventSink& events;
  Ui& ui;
  Shell& shell;
  ServiceManager& services;
  Widgets& widgets;
  Backdrop& backdrop;
  Http& http;
};

}  // namespace platform
