// Placeholder: the terminal layer is being written.
