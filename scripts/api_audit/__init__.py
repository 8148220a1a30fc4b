"""An audit of generated help documents against the public API of their units."""
