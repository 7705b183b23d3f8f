#pragma once
// The wizards' shape pages made through the wizards' hooks.

// Hands the wrap-around and flag wizards their shape pages (at start-up, before a wizard runs).
void RegisterWireShapePages();
