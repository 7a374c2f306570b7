#pragma once
// Registers the pages of mass deployment with the settings form: the page under its Deployment
// tab. Called once at start, before the main window is made.

void RegisterDeploymentPages();
