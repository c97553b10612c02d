// Planted: a source outside the known folders.
#pragma once
