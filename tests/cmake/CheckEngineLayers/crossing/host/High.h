// A host header.
#pragma once
