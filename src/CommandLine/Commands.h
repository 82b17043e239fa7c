#pragma once

#include "CommandLine/ArgumentParser.h"

// The commands, one function each, called after the option names were checked. Each throws
// CLIError (or another exception, reported with status 1) when it fails.
void runCapture(const ParsedArguments& arguments);
void runCompose(const ParsedArguments& arguments);
void runRender(const ParsedArguments& arguments);
void runBackgrounds(const ParsedArguments& arguments);
void runFeatures(const ParsedArguments& arguments);
void runVersion(const ParsedArguments& arguments);
void runHelp(const ParsedArguments& arguments);
