package haxe.ds;

class StringMap<V> extends boot.ListMap<String, V> {}
