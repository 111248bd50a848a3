#pragma once

#include <QGuiApplication>
#include <memory>

namespace kanvista::cli {

// Fonts need an application object; without a display the offscreen platform serves. Nothing
// when one exists already.
std::unique_ptr<QGuiApplication> FontApplication();

}  // namespace kanvista::cli
