/*
 * Names the four kinds of line the engine log carries.
 */
#pragma once

enum class LogType { Info, Warning, Error, Exception };
