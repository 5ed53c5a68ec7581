#pragma once
#include "../../src/pch.h"
#include <QtTest/QtTest>
#include <QtTest/QSignalSpy>
