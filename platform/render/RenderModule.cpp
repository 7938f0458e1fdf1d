// The renderer module (filled in by platform/render/*.cpp).
