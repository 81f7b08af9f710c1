package haxe.ds;

class IntMap<V> extends boot.ListMap<Int, V> {}
