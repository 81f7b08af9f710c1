package haxe.ds;

class ObjectMap<K:{}, V> extends boot.ListMap<K, V> {}
