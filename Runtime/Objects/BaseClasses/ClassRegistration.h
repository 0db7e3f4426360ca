// The explicit list of the object library's classes: registration never depends on the order of
// static initialisation. The player calls RegisterAllClasses, then Object::InitializeAllClasses.
#pragma once

void RegisterAllClasses();
