"""One module for each family of data. Its `jobs()` yields the `Tools.job.Job`s that make those files."""
